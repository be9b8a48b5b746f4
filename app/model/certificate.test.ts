import { describe, expect, it } from 'vitest';
import type { RedactionBox } from './redactionBox';
import { certificateWithTextLayer, findAndRedactTerms, serializeCertificate, type CertificateInput } from './certificate';

function finding(id: string, category: RedactionBox['category'], type: RedactionBox['type'], valuePreview = ''): RedactionBox {
  return { id, refCode: id, category, type, label: id, valuePreview, bbox: { x: 1, y: 1, w: 1, h: 1 }, active: true, page: 1, style: 'blackout' };
}

const boxes = [
  finding('a', 'financial', 'credit_card', '4532 ••••'),
  finding('b', 'custom', 'search', 'Jane "JJ" Doe'),
  { ...finding('c', 'contact', 'email', 'j@x.invalid'), style: 'mosaic' as const },
  finding('d', 'custom', 'search', 'Zürich'),
  finding('e', 'custom', 'search', 'Jane "JJ" Doe'),
  finding('f', 'financial', 'iban', 'GB29'),
];

const input: CertificateInput = {
  issuedAt: new Date(Date.UTC(2026, 4, 1, 9, 30, 0, 0)),
  originalFilename: 'statement.pdf',
  fileType: 'pdf',
  originalSha256: 'a'.repeat(64),
  sanitizedSha256: 'b'.repeat(64),
  totalPages: 3,
  burnedBoxes: boxes,
  exifGpsErased: true,
};

describe('serializeCertificate', () => {
  it('writes the members in order, two-space indented, with distinct terms', () => {
    expect(serializeCertificate(input)).toBe(`{
  "product": "Murkel Studio",
  "certificate_type": "Cryptographic Certificate of Destruction (100% On-Device)",
  "version": "1.0",
  "issued_at": "2026-05-01T09:30:00.000Z",
  "document": {
    "original_filename": "statement.pdf",
    "file_type": "pdf",
    "original_sha256": "${'a'.repeat(64)}",
    "sanitized_sha256": "${'b'.repeat(64)}",
    "total_pages": 3
  },
  "redaction_metrics": {
    "total_redactions_applied": 6,
    "breakdown": {
      "financial": 2,
      "identity": 0,
      "contact": 1,
      "faces": 0,
      "custom": 3,
      "personal": 0
    },
    "find_and_redact_terms": [
      "Jane \\"JJ\\" Doe",
      "Zürich"
    ],
    "vector_glyph_entropy": "ZERO_RESIDUAL_VECTORS",
    "metadata_scrubbed": true,
    "exif_gps_erased": true,
    "box_styles": [
${['a', 'b', 'c', 'd', 'e', 'f'].map((id) => `      {\n        "ref_code": "${id}",\n        "page": 1,\n        "style": "${id === 'c' ? 'mosaic' : 'blackout'}"\n      }`).join(',\n')}
    ],
    "pages_not_checked": []
  },
  "privacy_guarantee": "Processed 100% on-device. The document was never uploaded to any server."
}`);
  });

  it('adds certified_by after the guarantee only for a firm name', () => {
    expect(serializeCertificate({ ...input, firmName: '' })).toMatch(/server\."\n}$/);
    expect(serializeCertificate({ ...input, firmName: 'Acme & Co' })).toMatch(/server\.",\n  "certified_by": "Acme & Co"\n}$/);
  });

  it('writes an empty term list as [] and zero counts when nothing was burnt', () => {
    const text = serializeCertificate({ ...input, burnedBoxes: [], fileType: 'image', exifGpsErased: false });
    expect(text).toContain('"find_and_redact_terms": [],');
    expect(text).toContain('"box_styles": []');
    expect(text).toContain('"total_redactions_applied": 0,');
    expect(JSON.parse(text).redaction_metrics.breakdown).toEqual({ financial: 0, identity: 0, contact: 0, faces: 0, custom: 0, personal: 0 });
    expect(JSON.parse(text).redaction_metrics.exif_gps_erased).toBe(false);
  });

  it('lists the pages not checked last among the metrics, after the hidden-data counts and the styles', () => {
    const text = serializeCertificate({ ...input, pagesNotChecked: [2, 3] });
    expect(text).toContain('"pages_not_checked": [\n      2,\n      3\n    ]\n  },');
    expect(Object.keys(JSON.parse(text).redaction_metrics)).toEqual([
      'total_redactions_applied', 'breakdown', 'find_and_redact_terms', 'vector_glyph_entropy', 'metadata_scrubbed', 'exif_gps_erased', 'box_styles', 'pages_not_checked',
    ]);
  });

  it('writes salted digests in place of the name and terms, each salt at the end of its object', () => {
    const concealed = { salt: 'c'.repeat(32), originalFilename: '1'.repeat(64), terms: ['2'.repeat(64), '3'.repeat(64)] };
    const parsed = JSON.parse(serializeCertificate({ ...input, concealed }));
    expect(Object.keys(parsed.document)).toEqual(['original_filename', 'file_type', 'original_sha256', 'sanitized_sha256', 'total_pages', 'original_filename_salt']);
    expect(parsed.document.original_filename).toBe('1'.repeat(64));
    expect(parsed.document.original_filename_salt).toBe('c'.repeat(32));
    expect(parsed.redaction_metrics.find_and_redact_terms).toEqual(['2'.repeat(64), '3'.repeat(64)]);
    expect(Object.keys(parsed.redaction_metrics).at(-1)).toBe('find_and_redact_terms_salt');
  });

  it('keeps only search boxes in the term list', () => {
    expect(findAndRedactTerms(boxes)).toEqual(['Jane "JJ" Doe', 'Zürich']);
  });
});

describe('certificateWithTextLayer', () => {
  const layer = {
    method: 'OCR of the burnt page images',
    words: 12,
    burntAreas: [{ page: 1, x: 1, y: 2, w: 3, h: 4, rotation: 0 }],
    valuesChecked: 4,
  };

  it('replaces the digest, appends the layer keys at the end of the metrics and drops the old signature; the rest is kept as it was', () => {
    const imageOnly = JSON.parse(serializeCertificate({ ...input, firmName: 'Acme' }));
    const signed = JSON.stringify({ ...imageOnly, signing_key: 'k', signature: 's' }, null, 2);
    const out = certificateWithTextLayer(signed, 'd'.repeat(64), layer);
    const parsed = JSON.parse(out);
    expect(Object.keys(parsed)).toEqual(Object.keys(imageOnly));
    expect(parsed.document).toEqual({ ...imageOnly.document, sanitized_sha256: 'd'.repeat(64) });
    expect(Object.keys(parsed.document)).toEqual(Object.keys(imageOnly.document));
    expect(Object.keys(parsed.redaction_metrics)).toEqual([...Object.keys(imageOnly.redaction_metrics), 'text_layer_added', 'text_layer_method', 'text_layer_check']);
    expect(parsed.redaction_metrics.text_layer_check).toEqual({
      result: 'passed',
      words_written: 12,
      burnt_areas: layer.burntAreas,
      burnt_values_checked: 4,
    });
    expect(out).toBe(JSON.stringify(parsed, null, 2));
  });
});
