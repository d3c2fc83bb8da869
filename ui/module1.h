#pragma once
// The editor's start-up and the values that live for the whole run.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "geometry/projection.h"
#include "model/profile.h"

namespace korvel {

class Form1;

// Owns the one profile and the view for the whole run; the window reads and changes them.
struct Module1 {
  ProfileStore Profile;  // Points, PointCount, SelectedPoint
  View ViewValues;       // ViewAzimuth, ViewElevation, ViewDistance
  double TwipsPerPixelX = 15.0;
  double TwipsPerPixelY = 15.0;
  int16_t PreviewCenterX = 0;
  int16_t PreviewCenterY = 0;
};

inline constexpr const char* kVersion = "1.0.2";

// Start-up after the application object exists: loads and shows the window, then writes the version.
std::unique_ptr<Form1> StartUp(Module1& module);

// The editor's whole run. Returns the process exit code.
int Main(int argc, char** argv);
// The same with a profile document or texture image open and the about panel hidden; a file that cannot
// be opened is reported and the editor starts empty.
int Main(int argc, char** argv, const QString& documentPath);

// Opens the display (or says in one line why it cannot, naming the kind of window), creates the
// application and returns what run returns.
int RunWindowed(int argc, char** argv, const char* kind, const std::function<int()>& run);

}  // namespace korvel
