// The BASIC error number an action raises, or 0 when it raises none.
#pragma once

#include "platform/errors.h"

namespace vellamor {

template <typename Action>
int ErrorOf(Action&& action) {
  try {
    action();
  } catch (const BasicError& error) {
    return error.code;
  }
  return 0;
}

}  // namespace vellamor
