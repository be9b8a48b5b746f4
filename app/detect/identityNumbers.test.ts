import { describe, expect, it } from 'vitest';
import { isUkDrivingLicence, isValidItin, isValidNhsNumber, isValidSsn } from './identityNumbers';
import { isValidRoutingNumber } from './routingNumbers';

describe('checks of identity and routing numbers', () => {
  it.each<[string, (text: string) => boolean, string, boolean]>([
    ['routing: a Federal Reserve number', isValidRoutingNumber, '021000021', true],
    ['routing: a thrift prefix', isValidRoutingNumber, '211274450', true],
    ['routing: one digit changed', isValidRoutingNumber, '021000022', false],
    ['routing: the check holds but no district uses the prefix', isValidRoutingNumber, '500000005', false],
    ['routing: eight digits', isValidRoutingNumber, '02100002', false],
    ['NHS: the check digit holds', isValidNhsNumber, '943 476 5919', true],
    ['NHS: a check of 11 is written 0', isValidNhsNumber, '400 000 0020', true],
    ['NHS: one digit changed', isValidNhsNumber, '943 476 5918', false],
    ['NHS: a check of 10 is never valid', isValidNhsNumber, '0000000060', false],
    ['SSN: nine bare digits', isValidSsn, '123456789', true],
    ['SSN: area 666', isValidSsn, '666-12-3456', false],
    ['SSN: area 9xx is an ITIN, not an SSN', isValidSsn, '912-70-1234', false],
    ['SSN: group 00', isValidSsn, '123-00-4567', false],
    ['SSN: serial 0000', isValidSsn, '123-45-0000', false],
    ['ITIN: middle pair 70', isValidItin, '912-70-1234', true],
    ['ITIN: middle pair 93 is not issued', isValidItin, '912-93-1234', false],
    ['ITIN: not starting with 9', isValidItin, '812-70-1234', false],
    ['licence: a man born 16 March 1975', isUkDrivingLicence, 'MORGA753116SM9IJ', true],
    ['licence: a woman, month plus 5', isUkDrivingLicence, 'SMITH 862149 JA9AB 01', true],
    ['licence: month 13', isUkDrivingLicence, 'MORGA713116SM9IJ', false],
    ['licence: no letter in the surname part', isUkDrivingLicence, '99999753116SM9IJ', false],
  ])('%s', (_name, check, text, valid) => {
    expect(check(text)).toBe(valid);
  });
});
