/**
 * People's names, found where a reader finds them: after a label (Name, Patient, Tenant, Signed…), in
 * a column headed by one, after a salutation or a title (Dear Ms…, Dr…), under a letter's sign-off,
 * and in running text where a known given name leads a run of capitalised words. A run that ends in
 * a word of streets, companies or headings ("Victoria Station", "Grace Period") is no name.
 */
import { columnHeading } from './columnHeading';
import { labelCore } from './formLabels';
import type { NameLexicon } from './nameLexicon';
import type { PageLine } from './pageLines';
import { type PersonalMatch, personalPreview } from './personalKinds';

const TITLE = String.raw`(?:Mr|Mrs|Ms|Miss|Mx|Dr|Prof|Professor|Sir|Dame|Lady|Lord|Rev|Revd)\.?`;
/** One word of a name: capitalised or in capitals, with apostrophes and hyphens (O'Neill, Al-Sayed), or an initial. */
const WORD = String.raw`(?:[A-Z][a-z]*['\u2019-]?[A-Z]?[a-z]+(?:-[A-Z][a-z]+)?|[A-Z]['\u2019]?[A-Z]+(?:-[A-Z]+)?|[A-Z]\.?)`;
const PARTICLE = String.raw`(?:de|van|von|der|den|da|di|du|la|le|bin|ibn|al|el|ter|dos|das)`;
/** A run of name words parted by single spaces, never by a cell break. */
const RUN = String.raw`${WORD}(?: (?:${PARTICLE} )?${WORD}){0,4}`;
/** A label for one part of a name: its value may be a single word ("Surname", "Last name"). */
const NAME_PART = String.raw`(?:(?:first|given|last|family|middle|maiden|birth) names?(?: and (?:middle )?initials?)?|surname|forenames?)`;
const LABEL = String.raw`(?:${NAME_PART}|(?:full |client |patient |employee |customer |member |tenant |landlord |applicant |account |contact |student |your |policy ?holder(?:'s)? )?name|patient|employee|tenant|landlord|account holder|signed(?: by)?|signature|client|applicant|claimant|respondent|defendant|witness|beneficiary|policy ?holder|customer|attn|attention|prepared for|next of kin|emergency contact|guarantor|borrower|recipient|payee|spouse|guardian|employer contact|referred by|consultant|insured|driver|student|pupil|tenant\(s\)|occupier)`;
const LABELLED = new RegExp(String.raw`(?:^|\t)[ ]*${LABEL}[ ]*(?::|-|\t)[ \t]*(?:${TITLE} )?(${RUN})`, 'gim');
const LABEL_ONLY = new RegExp(String.raw`^${LABEL}[ ]*:?$`, 'i');
const NAME_PART_ONLY = new RegExp(String.raw`^${NAME_PART}[ ]*:?$`, 'i');
/** Whether a cell is a label alone, as forms print them (box code, owner and hints aside). */
const isLabelOnly = (text: string) => LABEL_ONLY.test(labelCore(text));
const SALUTATION = new RegExp(String.raw`\bDear (?:${TITLE} )?(${RUN})`, 'g');
const TITLED = new RegExp(String.raw`\b${TITLE} (${RUN})`, 'g');
/** A person's role just before their full name: "our agent Priya Natarajan", "your solicitor Ann Lee". */
const ROLE =
  /\b(?:agent|adviser|advisor|solicitor|barrister|caseworker|case worker|colleague|nurse|doctor|surgeon|consultant|manager|officer|tenant|landlord|client|patient|employee|partner|wife|husband|son|daughter|mother|father|brother|sister|witness|applicant|claimant|executor|director|secretary|teacher|supervisor|contact|representative|engineer|inspector|midwife|therapist|social worker|carer) /g;
const SIGN_OFF = /^(?:yours (?:sincerely|faithfully|truly)|kind(?:est)? regards|best regards|warm regards|regards|best wishes|many thanks|with thanks|sincerely|respectfully)[,.!]?$/i;
/** Words of a form field's label, which no one's name holds. */
const FIELD_WORD = /\b(?:name|names|address|date|number|code|birth|signature|telephone|email)\b|['\u2019]s\b/i;
const NAME_CELL = new RegExp(String.raw`^(?:${TITLE} )?(${RUN})$`);
const CAPITALISED_RUN = new RegExp(RUN, 'g');

/** Words a salutation or a title may lead to that are no one's name. */
const NOT_A_NAME = new Set(
  'sir madam sirs customer customers colleague colleagues member members all team friend friends parent parents client clients applicant applicants resident residents occupier occupiers manager editor valued account holder the a an to of and or for in on at by with from'.split(' '),
);
/** Words that end streets, buildings, companies, products and headings: a run ending in one is no name. */
const NOT_A_SURNAME = new Set(
  (
    'street st road rd avenue ave lane ln close drive dr way court ct place pl square sq park gardens grove crescent terrace hill row walk mews wharf quay ' +
    'station harbour harbor house hall centre center hospital clinic surgery practice school college university academy church cathedral line airport bridge ' +
    'bank building society ltd limited plc llp llc inc corp corporation co company group holdings trust council services service solutions partners associates ' +
    'foundation fund insurance energy power water gas telecom mobile stores store shop market prime period account accounts statement summary balance payment payments ' +
    'total date number reference invoice details policy plan scheme card credit debit loan mortgage savings current interest rate fee fees charges report review notice ' +
    'letter form section schedule appendix page pages tax return benefit benefits allowance pension office department ministry agency authority board committee ' +
    'hotel restaurant cafe pharmacy club studio studios media news times post press project programme program system systems software app street'
  ).split(' '),
);
const TRAILING_COMPANY = /^[ ]*(?:&|and )?[ ]*(?:ltd|limited|plc|llp|llc|inc|co\b|company|group|holdings|bank|solicitors|associates|partners|stores|street|road|lane|avenue)/i;

const words = (run: string) => run.split(' ').filter(Boolean);
const isInitial = (word: string) => /^[A-Z]\.?$/.test(word);

/** Whether a run found by a cue can be a name: one word at least that is no initial, none a non-name. */
function cueRunIsName(run: string): boolean {
  const list = words(run);
  if (list.every(isInitial)) return false;
  if (list.some((w) => NOT_A_NAME.has(w.toLowerCase()))) return false;
  return !NOT_A_SURNAME.has(list[list.length - 1].toLowerCase());
}

/** The run trimmed of trailing words that are no part of a name (a heading word after it, "DOB"). */
function trimRun(run: string): string {
  const list = words(run);
  while (list.length > 1 && (NOT_A_SURNAME.has(list[list.length - 1].toLowerCase()) || /^(?:DOB|NI|NHS|ID|SSN|REF)$/.test(list[list.length - 1]))) list.pop();
  return list.join(' ');
}

export class NameFinder {
  constructor(private readonly lexicon: NameLexicon) {}

  /** Every person's name on the page's lines. */
  find(lines: readonly PageLine[]): PersonalMatch[] {
    const out: PersonalMatch[] = [];
    const push = (l: number, start: number, run: string) => {
      const end = start + run.length;
      if (run.length === 0 || out.some((m) => m.line === l && m.start < end && start < m.end)) return;
      out.push({ kind: 'name', line: l, start, end, preview: personalPreview('name', run) });
    };
    const fromGroup = (l: number, m: RegExpMatchArray, accept: (run: string) => boolean) => {
      const run = trimRun(m[1]);
      if (!accept(run)) return;
      push(l, (m.index ?? 0) + m[0].lastIndexOf(m[1]), run);
    };
    lines.forEach((line, l) => {
      // A label's value in the next cell must look like a name by itself: a header row ("Name", "Grade") does not.
      // The next cell may hold the next field's label instead ("Last name", "Address").
      for (const m of line.text.matchAll(LABELLED)) {
        fromGroup(l, m, (run) => cueRunIsName(run) && (!/\t/.test(m[0]) || (this.looksLikeName(run) && !FIELD_WORD.test(run))));
      }
      for (const m of line.text.matchAll(SALUTATION)) fromGroup(l, m, cueRunIsName);
      for (const m of line.text.matchAll(TITLED)) fromGroup(l, m, cueRunIsName);
      for (const m of line.text.matchAll(ROLE)) this.afterRole(line.text, (m.index ?? 0) + m[0].length, l, push);
      this.labelAbove(lines, l, push);
      this.signature(lines, l, push);
      this.column(lines, l, push);
      for (const m of line.text.matchAll(CAPITALISED_RUN)) this.knownName(line.text, m, l, push);
    });
    return out.sort((a, b) => a.line - b.line || a.start - b.start);
  }

  /** A full name (two words at least) right after a role word. */
  private afterRole(text: string, at: number, l: number, push: (l: number, start: number, run: string) => void): void {
    const m = new RegExp(String.raw`^(?:${TITLE} )?(${RUN})`).exec(text.slice(at));
    if (!m) return;
    const run = trimRun(m[1]);
    if (words(run).filter((w) => !isInitial(w)).length >= 2 && cueRunIsName(run)) push(l, at + m[0].lastIndexOf(m[1]), run);
  }

  /** Two words or more that are not all initials, an initial and a word ("T Okonkwo-Blake"), or a known given name. */
  private looksLikeName(run: string): boolean {
    const list = words(run);
    const full = list.filter((w) => !isInitial(w)).length;
    return full >= 2 || (full === 1 && list.length >= 2 && isInitial(list[0])) || this.lexicon.isGivenName(list[0]);
  }

  /** A run led by a known given name, or an initial and a known surname, that ends in a surname-like word. */
  private knownName(text: string, m: RegExpMatchArray, l: number, push: (l: number, start: number, run: string) => void): void {
    const list = words(m[0]);
    const start = m.index ?? 0;
    // Look for the name inside the run: it may follow other capitalised words ("Paid to John Smith").
    for (let i = 0; i < list.length - 1; i += 1) {
      const first = list[i];
      const given = this.lexicon.isGivenName(first) && !this.lexicon.isOtherProperNoun(first);
      const initialled = isInitial(first) && this.lexicon.isSurname(list[i + 1].replace(/\.$/, ''));
      if (!given && !initialled) continue;
      let j = i + 1;
      while (j + 1 < list.length && j - i < 3 && !NOT_A_SURNAME.has(list[j + 1].toLowerCase())) j += 1;
      const last = list[j];
      if (isInitial(last) || NOT_A_SURNAME.has(last.toLowerCase()) || this.lexicon.isOtherProperNoun(last)) continue;
      const run = list.slice(i, j + 1).join(' ');
      const offset = start + list.slice(0, i).reduce((n, w) => n + w.length + 1, 0);
      if (TRAILING_COMPANY.test(text.slice(offset + run.length))) return;
      push(l, offset, run);
      return;
    }
  }

  /** A label alone at the end of a line, its name at the start of the next line under it. */
  private labelAbove(lines: readonly PageLine[], l: number, push: (l: number, start: number, run: string) => void): void {
    const line = lines[l];
    const last = line.cells[line.cells.length - 1];
    const label = line.text.slice(last.start, last.end).trim();
    if (!isLabelOnly(label)) return;
    const next = lines[l + 1];
    if (!next || next.top - line.bottom > (line.bottom - line.top) * 1.5) return;
    const cell = next.cells.find((c) => c.left < last.right && c.right > last.left - (line.bottom - line.top) * 2);
    if (cell) this.nameCell(next, l + 1, cell, push, NAME_PART_ONLY.test(labelCore(label)));
  }

  /** Under a sign-off, the first line that is only a name (a signature's space may lie between). */
  private signature(lines: readonly PageLine[], l: number, push: (l: number, start: number, run: string) => void): void {
    const line = lines[l];
    if (!SIGN_OFF.test(line.text.trim())) return;
    const height = line.bottom - line.top;
    for (let k = l + 1; k < lines.length && k <= l + 3 && lines[k].top - line.bottom < height * 8; k += 1) {
      const cell = lines[k].cells[0];
      if (this.nameCell(lines[k], k, cell, push)) return;
    }
  }

  /** Cells under a heading that names people ("Name", "Employee", "Account holder"). */
  private column(lines: readonly PageLine[], l: number, push: (l: number, start: number, run: string) => void): void {
    const line = lines[l];
    for (const cell of line.cells) {
      const text = line.text.slice(cell.start, cell.end).trim();
      if (!NAME_CELL.test(text) || isLabelOnly(text)) continue;
      const heading = columnHeading(lines, l, cell, isLabelOnly, (t) => NAME_CELL.test(t) || t === '');
      if (heading !== undefined) this.nameCell(line, l, cell, push, NAME_PART_ONLY.test(labelCore(heading)));
    }
  }

  /**
   * Pushes the cell's text as a name when the whole cell is one; says whether it was. Under a label
   * for one part of a name, one word is enough.
   */
  private nameCell(line: PageLine, l: number, cell: { start: number; end: number }, push: (l: number, start: number, run: string) => void, namePart = false): boolean {
    const raw = line.text.slice(cell.start, cell.end);
    const text = raw.trim();
    const m = NAME_CELL.exec(text);
    if (!m || words(m[1]).length > 5 || !cueRunIsName(m[1])) return false;
    if (!namePart && !this.looksLikeName(m[1])) return false;
    if (namePart && words(m[1]).every(isInitial)) return false;
    push(l, cell.start + raw.indexOf(text) + m[0].lastIndexOf(m[1]), m[1]);
    return true;
  }
}
