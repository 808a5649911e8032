#pragma once

class QWidget;

namespace halvane {

// The forms are laid out in twips for the font they were designed with, whose
// characters average 6 by 13 pixels at 96 dpi. Stretches a form and every
// widget placed on it by hand to the character size of the form's own font,
// so that each caption fits and the arrangement stays.
void scaleFormToFont(QWidget* form);

} // namespace halvane
