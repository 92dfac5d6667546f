#include "platform/app/Program.h"

int main(int argc, char** argv) {
    Platform::Program::Hooks hooks;
    return Platform::Program::Main(argc, argv, hooks);
}
