// The domlem program: mincover's command line and console conventions, sequential-covering rules.
#pragma once

#include "rules/mincover/mincover_run.h"

namespace tessel {

RuleProgramExit runDomlem(const Arguments& arguments, Console console);

}  // namespace tessel
