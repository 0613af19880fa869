#pragma once
// How many threads turn the values of a large variable file into text
// (files/variable_file.h): 4 unless set, 1 for the calling thread alone. The
// bytes written do not depend on it; tests set it to show that they do not.

namespace tav {

void SetVariableFileFormattingThreads(int threads);

}  // namespace tav
