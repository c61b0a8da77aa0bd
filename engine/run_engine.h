#pragma once

// The start call of a game: a game's main is
//
//   int main(int argc, char** argv) { return RunEngine(argc, argv, MyGame); }
//
// It installs the signal handlers, locates the program and sets the application globals (the
// working directory becomes the program's directory), runs every module initialiser in the
// engine's order, then game, then the exit handlers, and answers 0. An error that game does not
// catch writes its text to standard error and ends the process with exit code 255;
// EndProgram() ends it with 0 at once. Call it once per process.
int RunEngine(int argc, char** argv, void (*game)());
