/**
 * Who may have the "soften" style. It blurs what is really under a box, so some of it survives:
 * it is for a photo's background and the like, only on zones the user drew, never on a finding
 * (a detected value, a face or a searched phrase) and never as the studio's style for new boxes.
 */
import type { BoxStyle, RedactionBox } from '../model/redactionBox';

export const SOFTEN_LABEL = 'Soften (not for text or faces)';

/** A zone the user drew: the only kind of box that may be softened. */
export function maySoften(box: Pick<RedactionBox, 'type' | 'category'>): boolean {
  return box.type === 'custom' && box.category === 'custom';
}

/** Whether the box may take the style. */
export function allowsStyle(box: Pick<RedactionBox, 'type' | 'category'>, style: BoxStyle): boolean {
  return style !== 'soften' || maySoften(box);
}
