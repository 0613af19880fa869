#pragma once
// The work files of the ICM test with chosen instruments, in the data
// folder: the instrument set the user chose, in the VariableFile layout
// (files/variable_file.h), begun as a copy of Z.TMP so that the estimation's
// hand-over files stay as the estimation wrote them; and the running text
// of the test's session, a session text (files/fit_series_files.h) whose
// lines go to OUTPUT.TMP when the user leaves after a result.
namespace tav {

inline constexpr const char* kIcmInstrumentFile = "ICMZ.TMP";
inline constexpr const char* kIcmSessionTextFile = "TMP.TMP";

}  // namespace tav
