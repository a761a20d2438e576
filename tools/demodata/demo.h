// The parts of the demo data tree. Each part is a function that writes its
// files under root and returns false (after printing why) when one cannot be
// written. A part registers itself from its own file:
//
//   static const bool registered = RegisterDemoPart("audio", 30, WriteDemoAudio);
//
// main runs the parts in the order of their numbers.
#pragma once
#include <string>

using DemoWriter = bool (*)(const std::string& root);

bool RegisterDemoPart(const char* name, int order, DemoWriter writer);
