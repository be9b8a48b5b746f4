import { describe, expect, it } from 'vitest';
import { WHEEL_AT_REST, wheelStep, type WheelState } from './useWheelZoom';

/** Runs a gesture of [delta, time] events and gives the steps taken. */
function steps(events: readonly (readonly [number, number])[]): number[] {
  let state: WheelState = WHEEL_AT_REST;
  return events.map(([delta, at]) => {
    const { step, next } = wheelStep(state, delta, at);
    state = next;
    return step;
  });
}

describe('wheelStep', () => {
  it.each([
    ['a notch away zooms in at once', [[-100, 0]], [1]],
    ['a notch towards zooms out', [[100, 0]], [-1]],
    ['a fast wheel steps once per event, never leaps', [[-300, 0], [-300, 16]], [1, 1]],
    ['a pinch steps once its travel adds up', [[-5, 0], [-10, 16], [-20, 32], [-15, 48]], [1, 0, 0, 1]],
    ['a pause starts a new gesture that steps at once', [[-5, 0], [-5, 1000]], [1, 1]],
    ['no travel, no step', [[0, 0]], [0]],
  ] as const)('%s', (_name, events, expected) => {
    expect(steps(events)).toEqual(expected);
  });
});
