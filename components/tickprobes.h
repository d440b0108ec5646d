// The tick chart's two probes, which tell when an incremental pass cannot be trusted:
// ttkProbe compares snapshots of both tick lists (first time, last time, count) and also keeps
// the master's close at its session end; ttkProbe2 notices a changed trade at the place of the
// last trade it saw.
#pragma once

#include "components/tickrecords.h"

struct rectkProbe {
    int lastTime = 0; // raw time of the last trade
    int firstTime = 0;
    int count = 0;
    bool valid = false;
};

class ttkProbe {
public:
    static rectkProbe takeDownData(SymbolPointer symbol);
    // True when either snapshot is invalid, or the new one only grew.
    static bool isMatch(const rectkProbe& before, const rectkProbe& now);

    void takeDown(SymbolPointer first, SymbolPointer second);
    bool checkWantRedraw(SymbolPointer symbol) const;
    // Checks the first record, then the second; snapshots both in any case.
    bool wantRedraw(SymbolPointer first, SymbolPointer second);

    void clearSymbol1TimeEndClose() { timeEndClose_ = -1; }
    bool usedSymbol1TimeEndClose() const { return timeEndClose_ != -1; }
    double Getsymbol1TimeEndClose() const { return timeEndClose_; }
    void Setsymbol1TimeEndClose(double close) { timeEndClose_ = close; }

private:
    SymbolPointer first_ = nullptr;
    SymbolPointer second_ = nullptr;
    rectkProbe firstData_;
    rectkProbe secondData_;
    double timeEndClose_ = -1;
};

class ttkProbe2 {
public:
    // index -1: the last trade. False without a record or trades, or for an index out of range.
    static bool getTickDataByCount(SymbolPointer symbol, int index, int& time, int& position);

    void setSymbols(SymbolPointer first, SymbolPointer second);
    void saveSymbolData();
    // A trade still stands at a remembered place and its time differs from the remembered one.
    bool wantRedraw() const;
    // Stores the size; true when it differs from the stored one.
    bool xxdifferentLeftFontSize(int size);

private:
    struct Seen {
        bool valid = false;
        int index = 0;
        int time = 0;
    };
    static bool Changed(SymbolPointer symbol, const Seen& seen);

    SymbolPointer first_ = nullptr;
    SymbolPointer second_ = nullptr;
    Seen firstSeen_;
    Seen secondSeen_;
    int leftFontSize_ = 0;
};
