/*
 * Gives components their display name and the log messages that carry it. The three log methods
 * share LogContext, which joins the class name taken from the run-time type with the name of the
 * object.
 */
#include "platform/core/Component.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace Platform {

namespace {
// The class as written in code, without the namespaces around it; a template keeps the
// qualified names of its arguments, which are part of what tells two apart.
std::string ClassName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates with malloc, hence std::free; if it fails, the mangled name is used
    // instead.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
    size_t start = 0;
    int depth = 0;
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<' || name[i] == '(') {
            ++depth;
        } else if (name[i] == '>' || name[i] == ')') {
            --depth;
        } else if (depth == 0 && name[i] == ':' && name[i + 1] == ':') {
            // Only separators outside brackets move the start:
            // "Platform::ActiveList<Platform::Behaviour>" is cut at 10 and gives
            // "ActiveList<Platform::Behaviour>".
            start = i + 2;
        }
    }
    return name.substr(start);
}
} // namespace

Component::~Component() = default;

const std::string& Component::Name() const {
    // The result is a reference, so the fallback for an unattached component must outlive the
    // call.
    static const std::string none;
    return _object ? _object->Name() : none;
}

std::string Component::LogContext() const {
    return ClassName(typeid(*this)) + " on '" + Name() + "'";
}

void Component::LogInfo(std::string_view text) const {
    Log::Info(LogContext() + ": " + std::string(text));
}

void Component::LogWarning(std::string_view text) const {
    Log::Warning(LogContext() + ": " + std::string(text));
}

void Component::LogError(std::string_view text) const {
    Log::Error(LogContext() + ": " + std::string(text));
}

// A component that does not override this lists no fields.
void Component::Reflect(Fields&) {}

} // namespace Platform
