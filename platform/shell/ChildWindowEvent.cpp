#include "platform/shell/ChildWindowEvent.h"
