#pragma once
// The sleeps a thread makes, counted: every call of the C library that puts
// the calling thread to sleep for a time (nanosleep, clock_nanosleep, usleep,
// sleep; std::this_thread::sleep_for goes through nanosleep) is counted for
// the thread that made it, by definitions in the test binary that take the
// library's place (tests/support/sleep_count.cpp). A test of a road that must
// not wait counts its waits, whatever made them, rather than timing it.
namespace tav::test {

// The sleeps this thread has made since it started.
int SleepsOfThisThread();

}  // namespace tav::test
