#pragma once
// A key and its value as files hold the entries of a map: node "pair" with "first", then "second".

template <class First, class Second>
struct SerializedPair
{
    First first{};
    Second second{};

    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};
