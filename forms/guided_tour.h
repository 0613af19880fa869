#pragma once
// The guided-tour offer: the side form GuidedTour that the frame shows at
// start-up when the program has a tour page (Frame().TourAvailability) and
// the user has not declined it in this work folder.

namespace tav {

// Registers GuidedTour with the form registry (done for every program by
// RunModule).
void RegisterGuidedTour();

}  // namespace tav
