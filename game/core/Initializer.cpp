/*
 * Gives the start-up language its storage and first value, Japanese.
 */
#include "game/core/Initializer.h"

bool Initializer::isInitialized = false;
std::string Initializer::language = "Japanese";
