#pragma once

// A linear ramp that steps as the framework's SmoothedValue<float, Linear>
// does, value for value, and also hands over four steps at once.
class PluckRamp
{
public:
    // Steps of the ramps set from now on; the value jumps to the target.
    void reset (int numSteps) noexcept
    {
        stepsToTarget = numSteps;
        setCurrentAndTargetValue (target);
    }

    void setCurrentAndTargetValue (float value) noexcept
    {
        current = target = value;
        countdown = 0;
    }

    void setTargetValue (float value) noexcept
    {
        if (value == target)
            return;

        if (stepsToTarget <= 0)
        {
            setCurrentAndTargetValue (value);
            return;
        }

        target = value;
        countdown = stepsToTarget;
        step = (target - current) / (float) countdown;
    }

    bool isSmoothing() const noexcept { return countdown > 0; }
    float getCurrentValue() const noexcept { return current; }
    float getTargetValue() const noexcept { return target; }

    float getNextValue() noexcept
    {
        if (! isSmoothing())
            return target;

        --countdown;
        if (isSmoothing())
            current += step;
        else
            current = target;
        return current;
    }

    // The next four values, as four getNextValue() give them.
    void nextFour (float& v0, float& v1, float& v2, float& v3) noexcept
    {
        if (countdown > 4)
        {
            // None of the four reaches the target: four steps in a row.
            v0 = current + step;
            v1 = v0 + step;
            v2 = v1 + step;
            v3 = v2 + step;
            current = v3;
            countdown -= 4;
            return;
        }

        v0 = getNextValue();
        v1 = getNextValue();
        v2 = getNextValue();
        v3 = getNextValue();
    }

private:
    float current = 0.0f, target = 0.0f, step = 0.0f;
    int countdown = 0, stepsToTarget = 0;
};
