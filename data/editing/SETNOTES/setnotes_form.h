#pragma once
// SETNOTES's form SETNOTESmentEdit: the description of the data set, the
// comment to edit, stored on "Accept changes" (the data set's two files
// replaced together, names and values as they were), and the stored comment
// appended to the output text on request.
namespace tav {

void RegisterSetNotesForms();

}  // namespace tav
