#pragma once

#include <stdexcept>
#include <string>

namespace Game {

// A typed pool that may not grow was asked for an element while every one is in use.
class NoFreeElementError : public std::runtime_error {
public:
    explicit NoFreeElementError(const std::string& typeName)
        : std::runtime_error("There is no free element in pool of type " + typeName) {}
};

} // namespace Game
