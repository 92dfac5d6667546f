/*
 * Gives a JSON subject's type a readable name by demangling what its type_info reports.
 */
#include "appcore/JsonSubject.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace AppCore {

std::string JsonSubject::TypeName() const {
    if (type == nullptr) {
        return "?";
    }
    int status = 0;
    // The demangler allocates this buffer with malloc, so it must be released with free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type->name());
}

} // namespace AppCore
