// The volume scale of the tick chart: the single largest minute of the five minutes around the
// opening and around the close is kept apart from the rest ("middle"), so that an opening or
// closing burst does not flatten every other bar.
#pragma once

class tVolumeHeadMiddleTail {
public:
    // hhmm plus n minutes as a time of day.
    static int incTime(int hhmm, int minutes);

    void setTimeHeadTail(int head, int tail);
    void saveVolume(int volume, int minute);
    void clearData();
    // The volume is above the middle maximum.
    bool isVolumeHeadTail(int volume) const { return volume > middleMax_; }
    int getVolumeMax() const;
    int getVolumeMiddle() const { return middleMax_; }
    // The opening or closing maximum is at least the middle maximum.
    bool useModeVolumeHeadTail() const { return headMax_ >= middleMax_ || tailMax_ >= middleMax_; }

    int HeadMax() const { return headMax_; }
    int TailMax() const { return tailMax_; }
    int HeadTime() const { return headTime_; }
    int TailTime() const { return tailTime_; }

private:
    int headTime_ = 0;
    int tailTime_ = 0;
    int headFrom_ = 0;
    int headTo_ = 0;
    int tailFrom_ = 0;
    int tailTo_ = 0;
    int headMax_ = 0;
    int middleMax_ = 0;
    int tailMax_ = 0;
};
