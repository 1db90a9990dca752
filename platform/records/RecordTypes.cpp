#include "records/Records.h"
#include "tessor/TypeManager.h"

namespace qnservice {

// Every record class the type manager can create from a document. A new class is one line here.
void registerRecordTypes(TypeManager& m)
{
    m.registerType<CAccountInfo>();
}

}  // namespace qnservice
