#include "app/form1.h"

namespace torv::app {

void TForm1::RunModelPackageStep() {}

}  // namespace torv::app
