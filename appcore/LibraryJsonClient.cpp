/*
 * Converts between text and values through the function pointers a JsonSubject carries, with an
 * nlohmann::json tree as the middle step. The library's exceptions are rethrown as JsonError
 * naming the type, so callers need not know the library.
 */
#include "appcore/LibraryJsonClient.h"

#include "appcore/JsonError.h"

namespace AppCore {

namespace {
void RequireLibrary(const JsonSubject& subject) {
    // JsonSubject sets both pointers together, so a type known only through Reflect is refused
    // here.
    if (subject.toLibrary == nullptr || subject.fromLibrary == nullptr) {
        throw JsonError("LibraryJsonClient cannot convert '" + subject.TypeName() +
                        "': it has no to_json/from_json for nlohmann-json.");
    }
}
} // namespace

std::string LibraryJsonClient::SerializeSubject(const JsonSubject& subject) {
    RequireLibrary(subject);
    try {
        return subject.toLibrary(subject.value).dump();
    } catch (const nlohmann::json::exception& ex) {
        throw JsonError("LibraryJsonClient cannot write '" + subject.TypeName() + "': " + ex.what());
    }
}

void LibraryJsonClient::DeserializeSubject(const std::string& json, const JsonSubject& subject) {
    RequireLibrary(subject);
    try {
        // Malformed text and valid JSON of the wrong shape both throw here and end up in the same
        // handler.
        subject.fromLibrary(nlohmann::json::parse(json), subject.target);
    } catch (const nlohmann::json::exception& ex) {
        throw JsonError("LibraryJsonClient cannot read '" + subject.TypeName() + "': " + ex.what());
    }
}

} // namespace AppCore
