#pragma once
// What each item of POSTFIT's menu does: show another window of the
// program, start another program of the suite (with its hand-over file),
// open a document, or write series of the model into the data set.
namespace tav::postfit {

class FPostfit;

// Runs the item whose caption is the one last chosen; nothing when no item
// carries it.
void RunMenuItemByCaption(FPostfit& menu);

}  // namespace tav::postfit
