#include "modefine.h"
