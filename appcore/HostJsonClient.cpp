/*
 * Converts records to and from JSON text with the read and write functions their reflection
 * supplies. Both directions first refuse a type without reflection, since they call through that
 * pointer.
 */
#include "appcore/HostJsonClient.h"

#include "appcore/JsonError.h"
#include "appcore/SettingsReadContext.h"

namespace AppCore {

namespace {
void RequireReflected(const JsonSubject& subject) {
    if (subject.reflected == nullptr) {
        throw JsonError("HostJsonClient cannot convert '" + subject.TypeName() +
                        "': it has no Reflect function.");
    }
}
} // namespace

std::string HostJsonClient::SerializeSubject(const JsonSubject& subject) {
    RequireReflected(subject);
    Platform::WriteContext context;
    return subject.reflected->write(subject.value, context).dump();
}

// The text is parsed before the read starts, so malformed JSON leaves the target untouched. Parse
// errors and field errors both become JsonError, the one type IJsonConverter promises, with the
// type's name added.
void HostJsonClient::DeserializeSubject(const std::string& json, const JsonSubject& subject) {
    RequireReflected(subject);
    try {
        SettingsReadContext context;
        subject.reflected->read(subject.target, nlohmann::json::parse(json), context);
    } catch (const nlohmann::json::exception& ex) {
        throw JsonError("HostJsonClient cannot read '" + subject.TypeName() + "': " + ex.what());
    } catch (const Platform::FieldError& ex) {
        throw JsonError("HostJsonClient cannot read '" + subject.TypeName() + "': " + ex.what());
    }
}

} // namespace AppCore
