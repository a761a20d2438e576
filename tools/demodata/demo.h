// The parts of the demo data tree; each writes its files under root and
// returns false (after printing why) when a file cannot be written.
#pragma once
#include <string>

bool WriteDemoCore(const std::string& root);
bool WriteDemoAudio(const std::string& root);
