#pragma once

#include <stdexcept>

namespace AppCore {

// Text that a JSON client cannot turn into the wanted type, or a type it cannot write.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace AppCore
