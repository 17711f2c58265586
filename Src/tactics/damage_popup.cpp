#include "tactics/damage_popup.h"

void showDamagePopup(WORD /*country*/, WORD /*troop*/, WORD /*part*/, WORD /*status*/, WORD /*before*/) {
    // Missing: the report dialog (its painter and its wait); until it is built a hit is not
    // reported and play does not pause for it.
}
