#pragma once
// A commit of files killed at each of its steps in turn, inside the test's
// own process: the work runs in a forked child that ends at once, as a kill
// would end it, at its step-th file operation.
#include <functional>

#include "common/dataset_commit.h"

namespace tav::test {

struct CommitKills {
  int kills = 0;
  // The child's exit code when the work ran through without being killed
  // (what work returned); -1 when the child ended otherwise (a failure is
  // added then).
  int exitCode = -1;
};

// Runs work in a child process that ends at its step-th file operation (a
// copy, a link, the journal, a rename or a removal, as the fault injector
// sees them), for step = 1, 2, ... until work runs through; every other
// operation is answered by answer (each allowed when it is empty). Before
// each run restore puts the folder back; after each kill killed is called
// with the step, and the kills stop at a fatal failure in it.
CommitKills KillAtEachCommitStep(const std::function<void()>& restore, const std::function<int()>& work,
                                 const std::function<void(int step)>& killed, const FileFaultInjector& answer = {});

// The same with the child stopped, not ended, at its step-th file operation:
// meanwhile(step) runs in the test's process while the child stands there,
// holding what it holds, and the child then goes on; afterwards(step, code)
// follows with the child's exit code. The stops end when work runs through
// without reaching its step (the count of stops is returned).
int StopAtEachCommitStep(const std::function<void()>& restore, const std::function<int()>& work,
                         const std::function<void(int step)>& meanwhile,
                         const std::function<void(int step, int exitCode)>& afterwards);

}  // namespace tav::test
