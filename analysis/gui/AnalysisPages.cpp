// The analysis pages of the panel views, by kind. A page joins by adding its registration here.

#include "app/gui/PageRegistration.h"

void RegisterAnalysisPages() {
}
