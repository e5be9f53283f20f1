#pragma once

// A command kept out of sight until it is asked for: every double click on its owner counts,
// the sixth toggles it and the count starts again.
class HiddenSwitch
{
public:
    static constexpr int kClicks = 6;

    // Counts a double click; true when it is the one that toggles.
    bool doubleClicked()
    {
        if (++m_count < kClicks)
            return false;
        m_count = 0;
        return true;
    }
    void reset() { m_count = 0; }

private:
    int m_count = 0;
};
