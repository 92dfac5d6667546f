#pragma once

#include <cstdint>

// Where the menu stands: it passes through Setup into Menu on its first frame.
enum class MenuStateType : int32_t {
    Menu = 0,
    Setup = 1,
};

constexpr const char* MenuStateTypeName(MenuStateType state) {
    return state == MenuStateType::Setup ? "Setup" : "Menu";
}
