#pragma once
// The binding layer in one include, for the files that register host classes for scripts.

#include "binding/byte_array.h"
#include "binding/class_registry.h"
#include "binding/convert.h"
#include "binding/function_ref.h"
#include "binding/host_object.h"
#include "binding/native_openers.h"
#include "binding/script_error.h"
#include "binding/script_pump.h"
#include "binding/script_ref.h"
#include "binding/script_state.h"
#include "binding/signature.h"
#include "binding/value.h"
