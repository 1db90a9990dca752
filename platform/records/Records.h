#pragma once
// Every record class.
#include "records/AccountInfo.h"
#include "records/AccountRecords.h"
#include "records/CommandRecords.h"
#include "records/DealRecords.h"
#include "records/FeeRecords.h"
#include "records/LoginRecords.h"
#include "records/MarketRecords.h"
#include "records/OrderRecords.h"
#include "records/PositionRecords.h"
#include "records/RecordIds.h"
#include "records/RecordKey.h"
