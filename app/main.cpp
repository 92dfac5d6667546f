/*
 * Runs the platform's program with the game's hooks; its result becomes the exit code.
 */
#include "GameProgram.h"

int main(int argc, char** argv) {
    return Platform::Program::Main(argc, argv, GameProgram::Hooks());
}
