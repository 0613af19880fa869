#pragma once
// Paths as the user reads them. The suite names its files below the main
// and data folders with "\" between folder and file ("TAVOLIN.DAT\FIT00001.BMP"),
// as its files and handovers keep them; shown to the user, such a path is
// written as this desktop writes paths, with "/". What is written into a
// file keeps the stored form.
#include <string>
#include <string_view>

namespace tav {

// The stored path as shown: each "\" a "/".
std::string ShownPath(std::string_view stored);

}  // namespace tav
