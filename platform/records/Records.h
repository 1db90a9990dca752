#pragma once
// Every record class.
#include "records/AccountInfo.h"
#include "records/RecordIds.h"
