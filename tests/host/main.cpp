// Builds against the installed package and uses the library the way a host does.
#include <Varnel.h>

#include <iostream>

int main()
{
    qnservice::CAccountInfo account;
    account.m_nBrokerType = 2;
    account.m_strAccountID = "8001";
    boost::shared_ptr<qnservice::IData> parsed = qnservice::TypeManager::instance()->parse(account.toBson());
    if (!parsed || !parsed->isEqual(account)) {
        std::cerr << "host: record round trip failed\n";
        return 1;
    }
    std::cout << "host: Varnel " << qnservice::varnelVersion() << " embedded, account key " << account.getKey() << "\n";
    return 0;
}
