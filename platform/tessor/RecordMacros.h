#pragma once
// Declares the fields of a record class once. Each entry is
//     (field id, member type, member name, BSON name, default value[, EFieldFlag bits])
// and becomes a public member with that default plus one row of the class's field table, from which every
// generic operation of IData works. Types holding a comma need a typedef. Field ids are the class id x 100
// plus an ordinal that never changes, so stored documents and field-id callers stay valid when fields are added.
//
//     class CDealDetail : public IData {
//         VARNEL_RECORD(CDealDetail, 544,
//             (54401, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
//             (54402, std::string, m_strExchangeID, "exchangeID", {}))
//     };
//
// and, once, in a source file that includes tessor/RecordTable.h, in the class's namespace:
//
//     VARNEL_RECORD_DEFINE(CDealDetail)

#include <boost/preprocessor/seq/for_each.hpp>
#include <boost/preprocessor/tuple/elem.hpp>
#include <boost/preprocessor/tuple/push_back.hpp>
#include <boost/preprocessor/variadic/to_seq.hpp>
#include <boost/preprocessor/seq/variadic_seq_to_seq.hpp>

#include "tessor/IData.h"
#include "tessor/RecordTable.h"

#define VARNEL_RECORD_MEMBER_(r, data, elem) BOOST_PP_TUPLE_ELEM(1, elem) BOOST_PP_TUPLE_ELEM(2, elem) = BOOST_PP_TUPLE_ELEM(4, elem);
// The flags of an entry: its sixth element, 0 when it has five.
#define VARNEL_RECORD_FLAGS_(elem) BOOST_PP_TUPLE_ELEM(5, BOOST_PP_TUPLE_PUSH_BACK(elem, 0))
#define VARNEL_RECORD_ENTRY_(r, Class, elem)                                                        \
    t.add(BOOST_PP_TUPLE_ELEM(0, elem), BOOST_PP_TUPLE_ELEM(3, elem), &Class::BOOST_PP_TUPLE_ELEM(2, elem), \
          VARNEL_RECORD_FLAGS_(elem));

// A record filed under its own class id.
#define VARNEL_RECORD(Class, ClassId, Fields) VARNEL_RECORD_DERIVED(Class, ::qnservice::IData, ClassId, -1, ClassId, Fields)

// A record derived from Parent (IData or another record class), filed under StoreTypeId (-1: its class id), and
// grouped with its variants under BaseId.
#define VARNEL_RECORD_DERIVED(Class, Parent, ClassId, StoreTypeId, BaseId, Fields)                                 \
public:                                                                                                           \
    BOOST_PP_SEQ_FOR_EACH(VARNEL_RECORD_MEMBER_, ~, BOOST_PP_VARIADIC_SEQ_TO_SEQ(Fields))                        \
    VARNEL_RECORD_COMMON_(Class, Parent, ClassId, StoreTypeId, BaseId,                                            \
                          BOOST_PP_SEQ_FOR_EACH(VARNEL_RECORD_ENTRY_, Class, BOOST_PP_VARIADIC_SEQ_TO_SEQ(Fields)))

// A record class that adds no field of its own to its parent.
#define VARNEL_RECORD_NO_FIELDS(Class, Parent, ClassId, StoreTypeId, BaseId) \
public:                                                                       \
    VARNEL_RECORD_COMMON_(Class, Parent, ClassId, StoreTypeId, BaseId, )

// The class body only declares what the field table needs; VARNEL_RECORD_DEFINE(Class), written once in a source
// file, defines the table, the copy and so the class's virtual table. Inline virtuals would be analysed for
// devirtualisation in every file that includes a record header, which was most of the build's compile time.
#define VARNEL_RECORD_COMMON_(Class, Parent, ClassId, StoreTypeId, BaseId, Entries)                          \
    static constexpr int kClassId = ClassId;                                                                  \
    static constexpr int kRecordStoreTypeId_ = StoreTypeId;                                                   \
    static constexpr int kRecordBaseId_ = BaseId;                                                             \
    static constexpr const char* kRecordClassName_ = #Class;                                                  \
    typedef Parent RecordParent_;                                                                             \
    static const ::qnservice::CRecordTable& recordTable();                                                    \
    const ::qnservice::CRecordTable& getRecordTable() const override;                                        \
    boost::shared_ptr<::qnservice::IData> copy() const override;                                              \
    /* A template, so that the field entries are only instantiated where the table is defined. */             \
    template <class RecordTable_>                                                                             \
    static void addRecordFields_(RecordTable_& t)                                                             \
    {                                                                                                         \
        (void)t;                                                                                              \
        Entries                                                                                               \
    }

// The definitions of a record class declared with one of the macros above, at namespace scope of its source file.
// The table is never destroyed: records are still filed and read by a host's static destructors at exit, after
// the statics made while main ran are gone.
#define VARNEL_RECORD_DEFINE(Class)                                                                           \
    const ::qnservice::CRecordTable& Class::recordTable()                                                     \
    {                                                                                                         \
        static const ::qnservice::CRecordTable* const s_table = new ::qnservice::CRecordTable([] {            \
            ::qnservice::CRecordTable t(Class::kRecordClassName_, Class::kClassId, Class::kRecordStoreTypeId_, \
                                        Class::kRecordBaseId_,                                                \
                                        ::qnservice::detail::parentTable<Class::RecordParent_>(),             \
                                        &::qnservice::detail::createRecord<Class>);                           \
            Class::addRecordFields_(t);                                                                       \
            return t;                                                                                         \
        }());                                                                                                 \
        return *s_table;                                                                                      \
    }                                                                                                         \
    const ::qnservice::CRecordTable& Class::getRecordTable() const { return recordTable(); }                \
    boost::shared_ptr<::qnservice::IData> Class::copy() const                                                 \
    {                                                                                                         \
        boost::shared_ptr<Class> c(new Class(*this));                                                         \
        recordTable().deepen(*c);                                                                             \
        return c;                                                                                             \
    }
