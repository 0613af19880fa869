#pragma once
// The work-folder files of the artificial data generator MOCKGEN: the model
// text a window builds step by step (ARTDTXT.TMP), the state of the
// regression design (ARTD_*.TMP), the clean-up's own mark (ARTTMP.TMP), and
// the scratch files of the panel form and of the matrix and vector texts.
// The clean-up removes these and nothing else of the work folder.
#include <string>

namespace tav {

inline constexpr const char* kGeneratorModelTextFile = "ARTDTXT.TMP";
inline constexpr const char* kDesignMatrixFile = "ARTD_B.TMP";
inline constexpr const char* kDesignShiftFile = "ARTD_A.TMP";
inline constexpr const char* kDesignFunctionsFile = "ARTD_F.TMP";
inline constexpr const char* kDesignSlopesFile = "ARTD_S.TMP";
inline constexpr const char* kDesignInterceptFile = "ARTD_I.TMP";

// Whether a file of the work folder, by its name (in any case of letters),
// is the generator's own: ART*.??? (a name that begins with ART and has an
// extension of at most three characters), TMP.TMP, D.TMP or B1.TMP to B4.TMP.
bool IsGeneratorWorkFile(const std::string& name);

}  // namespace tav
