#pragma once
// The hand-over file text of a number (WriteNumToFileText) with its digits
// from the standard library's shortest formatting, at several times the
// cost: the reference the faster digits of WriteNumToFileText are held to.
// It writes at most kFileNumberTextMax characters at dest and returns the
// end of the text.
namespace tav {

char* WriteNumToFileTextByLibrary(char* dest, double value);

}  // namespace tav
