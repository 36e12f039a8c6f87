// Every result window, for the code that opens them.
#pragma once

#include "frontend/gui/approximation_view.h"
#include "frontend/gui/cross_validation_view.h"
#include "frontend/gui/reduct_view.h"
#include "frontend/gui/result_window.h"
#include "frontend/gui/rules_view.h"
