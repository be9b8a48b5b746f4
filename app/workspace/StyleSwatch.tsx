/** The small square or icon that stands for a redaction style in bars, rows and buttons. */
import { CloudFog, Droplets, Grid3x3 } from 'lucide-react';
import type { BoxStyle } from '../model/redactionBox';

interface StyleSwatchProps {
  readonly style: BoxStyle;
  /** Fill of the "custom" swatch. */
  readonly color: string;
  readonly size?: number;
  readonly className?: string;
}

export function StyleSwatch({ style, color, size = 12, className = '' }: StyleSwatchProps) {
  if (style === 'blur') return <Droplets aria-hidden size={size} className={className} />;
  if (style === 'mosaic') return <Grid3x3 aria-hidden size={size} className={className} />;
  if (style === 'soften') return <CloudFog aria-hidden size={size} className={className} />;
  const fill = style === 'whiteout' ? '#ffffff' : style === 'custom' ? color : '#000000';
  return (
    <span
      aria-hidden
      className={`inline-block shrink-0 rounded-[3px] border border-zinc-400/70 ${className}`}
      style={{ width: size, height: size, backgroundColor: fill }}
    />
  );
}
