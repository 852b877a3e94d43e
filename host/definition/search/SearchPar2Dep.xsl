<?xml version="1.0" encoding="UTF-8"?>
<!-- An order into the search frame's binder document, for any market: the market's stylesheet imports
     this one and sets $fields to its table of conditions. What the table does not name (the update
     window, the marked records, the file's own elements, the root's attributes) waits under "keep"
     for the way back. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:date="http://exslt.org/dates-and-times" extension-element-prefixes="date">
  <xsl:output method="xml" encoding="UTF-8"/>
  <xsl:variable name="fields" select="/.."/>

  <xsl:template match="/params">
    <xsl:variable name="order" select="."/>
    <adapters>
      <xsl:for-each select="$fields/field">
        <xsl:variable name="control" select="concat(@control, substring(@name, 1 div not(@control)))"/>
        <xsl:variable name="value" select="string($order/*[local-name() = current()/@name])"/>
        <xsl:choose>
          <xsl:when test="@kind = 'int-range' or @kind = 'decimal-range' or @kind = 'price'">
            <adapter control="{$control}_min">
              <xsl:attribute name="text">
                <xsl:call-template name="bound-text">
                  <xsl:with-param name="order" select="$order"/><xsl:with-param name="name" select="@name"/><xsl:with-param name="end">min</xsl:with-param>
                </xsl:call-template>
              </xsl:attribute>
            </adapter>
            <adapter control="{$control}_max">
              <xsl:attribute name="text">
                <xsl:call-template name="bound-text">
                  <xsl:with-param name="order" select="$order"/><xsl:with-param name="name" select="@name"/><xsl:with-param name="end">max</xsl:with-param>
                </xsl:call-template>
              </xsl:attribute>
            </adapter>
          </xsl:when>
          <xsl:when test="@kind = 'item'">
            <adapter control="{$control}">
              <xsl:attribute name="id">
                <xsl:choose>
                  <xsl:when test="string(number($value)) != 'NaN'"><xsl:value-of select="$value"/></xsl:when>
                  <xsl:otherwise>0</xsl:otherwise>
                </xsl:choose>
              </xsl:attribute>
              <!-- The table's captions fill the box; an item's id is its index, as the order keeps it. -->
              <xsl:if test="@offer-items = '1'">
                <xsl:for-each select="item[not(@index)]"><item id="{position() - 1}" caption="{@caption}"/></xsl:for-each>
                <xsl:for-each select="item[@index]"><item id="{@index}" caption="{@caption}"/></xsl:for-each>
              </xsl:if>
            </adapter>
          </xsl:when>
          <xsl:when test="@kind = 'check-list'">
            <adapter control="{$control}">
              <xsl:for-each select="item">
                <item id="{@id}" caption="{@caption}"
                      checked="{contains(concat(',', translate($value, ' ', ''), ','), concat(',', @id, ','))}"/>
              </xsl:for-each>
            </adapter>
          </xsl:when>
          <xsl:when test="@kind = 'flag' or @kind = 'since' or @kind = 'null-meets'">
            <adapter control="{$control}" checked="{$value = '1' or $value = 'true'}"/>
          </xsl:when>
          <xsl:when test="@kind = 'date'">
            <!-- Table-file times count seconds from 1970 in UTC. No date: from the oldest update, so
                 that the control and the document agree. -->
            <xsl:variable name="since">
              <xsl:choose>
                <xsl:when test="string(number($value)) != 'NaN'"><xsl:value-of select="$value"/></xsl:when>
                <xsl:otherwise><xsl:value-of select="$order/min-updt"/></xsl:otherwise>
              </xsl:choose>
            </xsl:variable>
            <adapter control="{$control}">
              <xsl:attribute name="date">
                <xsl:if test="string(number($since)) != 'NaN'">
                  <xsl:value-of select="substring(date:add('1970-01-01T00:00:00Z', date:duration(number($since))), 1, 10)"/>
                </xsl:if>
              </xsl:attribute>
            </adapter>
          </xsl:when>
          <xsl:when test="@kind = 'text' or @kind = 'note'">
            <adapter control="{$control}" text="{$value}"/>
          </xsl:when>
        </xsl:choose>
      </xsl:for-each>
      <xsl:choose>
        <!-- The regional markets keep the place picker's list instead of a place. -->
        <xsl:when test="$fields/placement-list and placement-list"><xsl:copy-of select="placement-list"/></xsl:when>
        <xsl:when test="$fields/placement-list"><placement-list><caption/></placement-list></xsl:when>
        <xsl:when test="placement"><xsl:copy-of select="placement"/></xsl:when>
        <xsl:otherwise>
          <placement><area/><metro value="" caption=""><street value="" caption=""/></metro><submoscow value="" caption=""/></placement>
        </xsl:otherwise>
      </xsl:choose>
      <keep>
        <xsl:copy-of select="@*"/>
        <xsl:for-each select="*[local-name() != 'placement' and local-name() != 'placement-list']">
          <xsl:variable name="name" select="local-name()"/>
          <xsl:if test="not($fields/field[@name = $name or concat(@name, '_min') = $name or concat(@name, '_max') = $name
                                          or concat(@name, '-min') = $name or concat(@name, '-max') = $name])">
            <xsl:copy-of select="."/>
          </xsl:if>
        </xsl:for-each>
      </keep>
    </adapters>
  </xsl:template>
  <!-- A bound of a range: its own element "<name>_min" or "_max", else "<name>-min" or "-max" as a
       page that opens another for one of its adverts writes it. -->
  <xsl:template name="bound-text">
    <xsl:param name="order"/>
    <xsl:param name="name"/>
    <xsl:param name="end"/>
    <xsl:variable name="own" select="normalize-space($order/*[local-name() = concat($name, '_', $end)])"/>
    <xsl:choose>
      <xsl:when test="$own != ''"><xsl:value-of select="$own"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="normalize-space($order/*[local-name() = concat($name, '-', $end)])"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
