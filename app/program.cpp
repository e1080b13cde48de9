#include "app/program.h"

#include <new>

#include "app/error_handler.h"
#include "app/main_loop.h"
#include "app/startup.h"
#include "platform/errors.h"

namespace vellamor {

void RunProgram(Editor& editor) {
  StartUp(editor);
  for (;;) {
    try {
      MainLoop(editor);
    } catch (const BasicError& error) {
      HandleError(editor, error.code);
    } catch (const std::bad_alloc&) {
      HandleError(editor, error_code::kOutOfMemory);
    }
  }
}

}  // namespace vellamor
