#pragma once
// RELABEL's form IRenameVariable: a variable picked by a double-click gets
// the name typed for it, which must be neither blank nor another variable's;
// the form then comes back with the next variable highlighted.
namespace tav {

void RegisterRelabelForms();

}  // namespace tav
