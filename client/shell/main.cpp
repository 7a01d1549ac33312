// The game client's program.
#include "shell/PlayerApp.h"

int main(int argc, char** argv) { return PlayerMain(argc, argv); }
